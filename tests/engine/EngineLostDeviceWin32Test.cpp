// Under Wine's Direct3D 8: a device that needs a reset. A default-pool buffer
// of the test's own makes every Reset fail while it lives (Direct3D refuses
// to reset a device with such resources left), and one refused Reset leaves
// the device asking for a reset, as a lost full-screen device does once its
// window is active again.
#include "tests/support/EngineFixtureWin32.h"

#include "engine/GraphicsDeviceDX8.h"

namespace enginetest {
namespace {

int restoredCalls = 0;
bool countRestore() {
    ++restoredCalls;
    return true;
}

class EngineLostDeviceWin32 : public EngineWin32Test {
protected:
    void SetUp() override {
        EngineWin32Test::SetUp();
        ASSERT_TRUE(initiate());
        restoredCalls = 0;
        engine->System_SetCallback(DeviceRestoredCallback, countRestore);
    }
    void TearDown() override {
        letResetSucceed();
        EngineWin32Test::TearDown();
    }

    void loseDevice() {
        ASSERT_EQ(nullptr, blocker);
        ASSERT_EQ(D3D_OK, engineDevice()->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0,
                                                             D3DPOOL_DEFAULT, &blocker));
        D3DPRESENT_PARAMETERS parameters = engine->graphics().currentPresentation();
        ASSERT_TRUE(FAILED(engineDevice()->Reset(&parameters)));
        ASSERT_EQ(D3DERR_DEVICENOTRESET, engineDevice()->TestCooperativeLevel());
    }
    void letResetSucceed() {
        if (blocker != nullptr) {
            blocker->Release();
            blocker = nullptr;
        }
    }
    // One frame of a single colour, as the application draws it; false when
    // the scene could not begin.
    bool drawFrame(uint32_t colour) {
        if (!engine->Gfx_BeginScene(nullptr)) {
            return false;
        }
        engine->Gfx_Clear(colour);
        engine->Gfx_EndScene();
        return true;
    }

    IDirect3DVertexBuffer8* blocker = nullptr;
};

TEST_F(EngineLostDeviceWin32, PictureComesBackOnceTheDeviceCanBeReset) {
    ASSERT_TRUE(drawFrame(0xFFFF0000));

    // Resettable at the first frame that asks.
    loseDevice();
    letResetSucceed();
    ASSERT_TRUE(drawFrame(0xFF00FF00));
    EXPECT_EQ(0x00FF00u, backBufferPixel(400, 300));
    EXPECT_EQ(1, restoredCalls);

    // Refused first, resettable a second later.
    loseDevice();
    EXPECT_FALSE(drawFrame(0xFF0000FF));
    letResetSucceed();
    clock.time += DeviceRecovery::retryInterval;
    ASSERT_TRUE(drawFrame(0xFF0000FF));
    EXPECT_EQ(0x0000FFu, backBufferPixel(400, 300));
    EXPECT_EQ(D3D_OK, engineDevice()->TestCooperativeLevel());
    EXPECT_EQ(2, restoredCalls);
}

TEST_F(EngineLostDeviceWin32, DeviceThatCannotBeResetIsTriedAtMostOnceASecond) {
    loseDevice();
    const unsigned before = engine->graphics().restoreAttempts();
    for (int frame = 0; frame < 100; ++frame) { // four seconds at 25 frames a second
        clock.time += 40;
        EXPECT_FALSE(drawFrame(0xFF00FF00));
    }
    const unsigned tries = engine->graphics().restoreAttempts() - before;
    EXPECT_GE(tries, 4u);
    EXPECT_LE(tries, 5u);
    EXPECT_EQ(0, restoredCalls);

    letResetSucceed();
    clock.time += DeviceRecovery::retryInterval;
    EXPECT_TRUE(drawFrame(0xFF00FF00));
}

} // namespace
} // namespace enginetest

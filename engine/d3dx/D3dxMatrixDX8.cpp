// Matrix helpers of the D3DX stand-in. Row-vector convention: a point is
// transformed as v * M, so translations sit in the fourth row.
#include "engine/d3dx/D3dxDX8.h"

#include <cmath>
#include <cstring>

namespace {

D3DXMATRIX* identity(D3DXMATRIX* out) {
    std::memset(out->m, 0, sizeof out->m);
    out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
    return out;
}

} // namespace

// Zeroes all sixteen entries and sets the diagonal to 1, so each builder below writes only the
// entries that differ from the identity.
D3DXMATRIX* WINAPI D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t,
                                              FLOAT zn, FLOAT zf) {
    identity(pOut);
    // Maps x in l..r onto -1..1: with l = 0 and r = 640, _11 = 2/640 and _41 = 640/-640 = -1, so x
    // = 0 gives -1 and x = 640 gives 1.
    pOut->_11 = 2.0f / (r - l);
    pOut->_22 = 2.0f / (t - b);
    // Depth zn..zf maps onto 0..1: with zn = 1 and zf = 3, _33 = 0.5 and _43 = 1/-2 = -0.5, so z =
    // 1 gives 0 and z = 3 gives 1.
    pOut->_33 = 1.0f / (zf - zn);
    pOut->_41 = (l + r) / (l - r);
    pOut->_42 = (t + b) / (b - t);
    pOut->_43 = zn / (zn - zf);
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixScaling(D3DXMATRIX* pOut, FLOAT sx, FLOAT sy, FLOAT sz) {
    identity(pOut);
    pOut->_11 = sx;
    pOut->_22 = sy;
    pOut->_33 = sz;
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z) {
    identity(pOut);
    pOut->_41 = x;
    pOut->_42 = y;
    pOut->_43 = z;
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* pOut, FLOAT angle) {
    identity(pOut);
    const float c = std::cos(angle), s = std::sin(angle);
    // With row vectors the point (1, 0) becomes (c, s), so an angle of pi/2 turns the x axis onto
    // the y axis.
    pOut->_11 = c;
    pOut->_12 = s;
    pOut->_21 = -s;
    pOut->_22 = c;
    return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1,
                                      const D3DXMATRIX* pM2) {
    // Through a copy, because pOut may be one of the inputs.
    float product[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // A row of pM1 times a column of pM2; for row vectors this applies pM1 first, then
                // pM2.
                sum += pM1->m[row][k] * pM2->m[k][col];
            }
            product[row][col] = sum;
        }
    }
    std::memcpy(pOut->m, product, sizeof product);
    return pOut;
}

#pragma once
// What a scene tree reports to an application that draws only when the
// picture changes: whether something changed since the last look, and how
// soon something is due to change by itself. Kept on the tree's root.

namespace wf {

class DisplayChanges {
public:
    static constexpr float nothingExpected = -1.0f;

    void markChanged() { changed = true; }
    // Keeps the soonest of the changes expected since the last take.
    void expectChangeIn(float seconds) {
        const float due = seconds > 0.0f ? seconds : 0.0f;
        if (nextChange < 0.0f || due < nextChange) {
            nextChange = due;
        }
    }
    bool hasChanged() const { return changed; }
    // Seconds until the soonest expected change; negative: none expected.
    float nextChangeIn() const { return nextChange; }

    // The changes so far; the tree starts afresh.
    DisplayChanges take() {
        const DisplayChanges taken = *this;
        *this = DisplayChanges();
        return taken;
    }

private:
    bool changed = false;
    float nextChange = nothingExpected;
};

} // namespace wf

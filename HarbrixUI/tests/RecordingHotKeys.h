#pragma once

#include "HarbrixUI/controls/HotKeys.h"

#include <QList>

// Hot keys that only remember each time they were applied and whether the
// bindings were registered then; installed as the shared ones while alive.
class RecordingHotKeys final : public HarbrixUI::HotKeys
{
public:
    RecordingHotKeys() { install(this); }
    ~RecordingHotKeys() override { install(nullptr); }

    QStringList apply() override
    {
        applied.append(!isHeld());
        return {};
    }

    // Registered unless the last apply happened under a hold; registered
    // before any apply.
    [[nodiscard]] bool registered() const { return applied.isEmpty() || applied.last(); }

    QList<bool> applied;
};

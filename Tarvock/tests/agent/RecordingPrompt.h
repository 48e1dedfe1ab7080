#pragma once

#include "Tarvock/agent/PasskeyPrompt.h"

#include <QList>

// Records where the prompt was shown and whether it still shows.
class RecordingPrompt : public Tarvock::PasskeyPrompt
{
public:
    QList<QRectF> shown;
    int hides = 0;
    bool showing = false;

    void show(const QRectF &anchor) override
    {
        shown.append(anchor);
        showing = true;
    }
    void hide() override
    {
        ++hides;
        showing = false;
    }
};

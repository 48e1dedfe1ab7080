#pragma once

#include "HarbrixUI/motion/Binding.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace HarbrixUI {

// An action on several items that asks once before it runs: how many items
// it touches, what to say and what the confirming button says.
struct CountedConfirm
{
    CountedConfirm(int count, const QString &title, const QString &line, const QString &button, bool returnConfirms,
                   std::function<void()> run);

    QUuid id; // new for every confirmation made
    int count;
    QString title;
    QString line;
    QString button;
    bool returnConfirms;
    std::function<void()> run;

    using Pending = Binding<std::optional<CountedConfirm>>;

    // Runs the action at once when it touches one item or none; otherwise
    // parks it in `pending` for the confirmation to show.
    void ask(Pending &pending) const;
};

} // namespace HarbrixUI

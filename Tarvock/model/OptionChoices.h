#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Tarvock {

// The tabs of the options screen, in the order they are shown.
enum class OptionsTab { window, page, links, shortcut };

// Which browser a made app says it is.
enum class Agent { safari, chrome, iPhone, custom };

// The window-size presets; the sizes behind them are the model's.
enum class WindowSize { small, medium, large, custom };

[[nodiscard]] const QList<OptionsTab> &allOptionsTabs();
[[nodiscard]] const QList<Agent> &allAgents();
[[nodiscard]] const QList<WindowSize> &allWindowSizes();

[[nodiscard]] QString label(OptionsTab tab);
[[nodiscard]] QString label(Agent agent);
[[nodiscard]] QString label(WindowSize size);

// The labels of `choices`, in their order, as the option chips show them.
template<typename Choice>
[[nodiscard]] QStringList labels(const QList<Choice> &choices)
{
    QStringList shown;
    for (Choice choice : choices)
        shown.append(label(choice));
    return shown;
}

// The choice a stored user-agent text stands for: the empty text is Safari,
// the stored Chrome and iPhone texts are theirs, anything else is custom.
[[nodiscard]] Agent agentForUserAgent(const QString &text);

} // namespace Tarvock

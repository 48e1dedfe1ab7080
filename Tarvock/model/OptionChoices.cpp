/*
 * Supplies the fixed lists of option choices, their shown labels, and the mapping from a stored
 * user-agent text back to a choice. The all… lists are function-local statics built once and
 * returned by reference; their order is the order in which the choices are shown, and labels()
 * keeps that order. Each label switch names every enumerator, so the trailing empty return is
 * reached only for a value outside them.
 */
#include "Tarvock/model/OptionChoices.h"

#include "SiteAppCore/record/ShellConfig.h"
#include "SiteAppCore/record/TarvockWords.h"

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;

const QList<OptionsTab> &allOptionsTabs()
{
    static const QList<OptionsTab> tabs{OptionsTab::window, OptionsTab::page, OptionsTab::links, OptionsTab::shortcut};
    return tabs;
}

const QList<Agent> &allAgents()
{
    static const QList<Agent> agents{Agent::safari, Agent::chrome, Agent::iPhone, Agent::custom};
    return agents;
}

const QList<WindowSize> &allWindowSizes()
{
    static const QList<WindowSize> sizes{WindowSize::small, WindowSize::medium, WindowSize::large, WindowSize::custom};
    return sizes;
}

QString label(OptionsTab tab)
{
    switch (tab) {
    case OptionsTab::window:
        return Words::windowTab();
    case OptionsTab::page:
        return Words::pageTab();
    case OptionsTab::links:
        return Words::linksTab();
    case OptionsTab::shortcut:
        return Words::shortcut();
    }
    return {};
}

QString label(Agent agent)
{
    switch (agent) {
    case Agent::safari:
        return Words::agentSafari();
    case Agent::chrome:
        return Words::agentChrome();
    case Agent::iPhone:
        return Words::agentIPhone();
    // The custom agent is labelled with the same word as the custom window size.
    case Agent::custom:
        return Words::customSize();
    }
    return {};
}

QString label(WindowSize size)
{
    switch (size) {
    case WindowSize::small:
        return Words::sizeSmall();
    case WindowSize::medium:
        return Words::sizeMedium();
    case WindowSize::large:
        return Words::sizeLarge();
    case WindowSize::custom:
        return Words::customSize();
    }
    return {};
}

Agent agentForUserAgent(const QString &text)
{
    // For example, the empty text gives safari, and a text equal to the stored Chrome agent gives
    // chrome. Any other text, even one close to a stored agent, gives custom.
    if (text.isEmpty())
        return Agent::safari;
    if (text == SiteAppCore::ShellConfig::chromeAgent())
        return Agent::chrome;
    if (text == SiteAppCore::ShellConfig::iPhoneAgent())
        return Agent::iPhone;
    return Agent::custom;
}

} // namespace Tarvock

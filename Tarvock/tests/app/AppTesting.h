#pragma once

#include "SiteAppCore/making/Codesign.h"
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/app/TarvockApp.h"
#include "Tarvock/model/TarvockModel.h"

#include "MadeAppsFolder.h"

#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Tarvock::Testing {

// Services whose model keeps its apps in `apps`, makes them from `place`'s
// template and looks sites up on this machine, on a desktop that answers
// with `calls`; `sealed`: the codesign tool seals what it makes.
inline AppDelegate::Services servicesOver(const MadeAppsFolder &place, const QString &apps,
                                          const HarbrixUI::MacCalls &calls, bool sealed)
{
    AppDelegate::Services services;
    services.makeModel = [&place, apps, calls, sealed](QObject *parent) {
        SiteAppCore::AppBuilder builder = place.builder();
        if (sealed)
            builder.signer = std::make_shared<SiteAppCore::Codesign>();
        return new TarvockModel(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults, parent);
    };
    services.calls = calls;
    return services;
}

inline AppDelegate::Services sealingServices(const MadeAppsFolder &place, const QString &apps)
{
    return servicesOver(place, apps, HarbrixUI::MacCalls{}, true);
}

// The delegate's main window, shown and active.
inline std::unique_ptr<QMainWindow> shownMainWindow(AppDelegate &delegate)
{
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

// A gallery of one starter site: the gallery screen has a tile to show, and
// New from a Site opens it.
inline TarvockModel::Gallery oneEntryGallery()
{
    using Entry = SiteAppCore::GalleryPack::Entry;
    const Entry post{QStringLiteral("p"), 1, QStringLiteral("Post"), QStringLiteral("mail"),
                     QStringLiteral("https://p.example"), {}, {}, {}, true, {}};
    return TarvockModel::Gallery{SiteAppCore::GalleryPack{1, 1, {}, {post}}, QStringLiteral("/g")};
}

} // namespace Tarvock::Testing

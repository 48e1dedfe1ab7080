#pragma once

#include "SiteAppCore/making/Codesign.h"
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/model/TarvockModel.h"

#include "MadeAppsFolder.h"

#include <memory>
#include <optional>

namespace Tarvock::Testing {

// Services whose model keeps its apps in `apps`, makes them from `place`'s
// template sealed by the codesign tool and looks sites up on this machine.
inline AppDelegate::Services sealingServices(const MadeAppsFolder &place, const QString &apps)
{
    AppDelegate::Services services;
    services.makeModel = [&place, apps](QObject *parent) {
        SiteAppCore::AppBuilder builder = place.builder();
        builder.signer = std::make_shared<SiteAppCore::Codesign>();
        return new TarvockModel(builder, apps, loopbackLookup(), HarbrixUI::MacCalls{}, std::nullopt, place.defaults,
                                parent);
    };
    return services;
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

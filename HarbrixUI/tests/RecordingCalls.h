#pragma once

#include "HarbrixUI/frame/MacCalls.h"
#include "Platform/SystemError.h"

#include <memory>

// System calls for tests: each records what it was asked and answers as
// set up. Keep it alive while the value it made is in use.
struct RecordingCalls
{
    HarbrixUI::LoginItem::Status status = HarbrixUI::LoginItem::Status::off;
    // setLogin throws without changing the status.
    bool refuseLogin = false;
    bool loginItemsOpen = true;
    // The desktop takes nothing: open and reveal record, then fail.
    bool refuseOpen = false;
    bool refuseReveal = false;
    int statusReads = 0;
    int loginItemsOpened = 0;
    int quits = 0;
    QList<bool> loginChanges;
    QList<QUrl> opened;
    QList<QList<QUrl>> revealed;
    QList<HarbrixUI::OpenAsk> openAsks;
    QList<HarbrixUI::SaveAsk> saveAsks;
    QList<QUrl> openAnswer;
    std::optional<QUrl> saveAnswer;
    std::shared_ptr<HarbrixUI::MemoryPasteboard> board = std::make_shared<HarbrixUI::MemoryPasteboard>();

    [[nodiscard]] HarbrixUI::MacCalls calls()
    {
        HarbrixUI::MacCalls calls;
        calls.loginStatus = [this] {
            ++statusReads;
            return status;
        };
        calls.setLogin = [this](bool on) {
            loginChanges.append(on);
            if (refuseLogin)
                throw Platform::SystemError(1, QStringLiteral("refused"));
            status = on ? HarbrixUI::LoginItem::Status::on : HarbrixUI::LoginItem::Status::off;
        };
        calls.openLoginItems = [this] {
            ++loginItemsOpened;
            return loginItemsOpen;
        };
        calls.quit = [this] { ++quits; };
        calls.open = [this](const QUrl &url) {
            opened.append(url);
            return !refuseOpen;
        };
        calls.reveal = [this](const QList<QUrl> &urls) {
            revealed.append(urls);
            return !refuseReveal;
        };
        calls.openPanel = [this](const HarbrixUI::OpenAsk &ask) {
            openAsks.append(ask);
            return openAnswer;
        };
        calls.savePanel = [this](const HarbrixUI::SaveAsk &ask) {
            saveAsks.append(ask);
            return saveAnswer;
        };
        calls.pasteboard = board;
        return calls;
    }
};

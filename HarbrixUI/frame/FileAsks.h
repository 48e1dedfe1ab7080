#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QFileDialog;

namespace HarbrixUI {

// What an open panel is asked for. Types are MIME type names; none means
// any file.
struct OpenAsk
{
    bool folders = false;
    QStringList types;
    bool multiple = false;
    std::optional<QUrl> start;
    std::optional<QString> message;
    std::optional<QString> prompt;
    bool canCreateFolders = false;

    bool operator==(const OpenAsk &) const = default;
};

// What a save panel is asked for.
struct SaveAsk
{
    QString name;
    QStringList types;
    std::optional<QUrl> start;

    bool operator==(const SaveAsk &) const = default;
};

// Sets the dialog up for the ask, brings it to the front and runs it: the
// chosen items, or nothing when it is cancelled.
[[nodiscard]] QList<QUrl> runOpenPanel(QFileDialog &dialog, const OpenAsk &ask);
[[nodiscard]] std::optional<QUrl> runSavePanel(QFileDialog &dialog, const SaveAsk &ask);

} // namespace HarbrixUI

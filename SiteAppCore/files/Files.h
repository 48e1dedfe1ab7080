#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace SiteAppCore {

// The file operations of making, listing and removing made apps and of the
// passkey allow list. Locations are absolute paths. Reads never fail (absent,
// empty or 0); changing operations throw the platform's error unchanged
// (Platform::SystemError). Holders keep a std::shared_ptr<Files>.
class Files
{
public:
    virtual ~Files() = default;

    [[nodiscard]] virtual bool exists(const QString &path) const = 0;
    [[nodiscard]] virtual std::optional<QByteArray> read(const QString &path) const = 0;
    virtual void write(const QByteArray &data, const QString &path) = 0;
    virtual void copy(const QString &from, const QString &to) = 0;
    virtual void move(const QString &from, const QString &to) = 0;
    virtual void remove(const QString &path) = 0;
    [[nodiscard]] virtual QStringList list(const QString &folder) const = 0;
    virtual void clearQuarantine(const QString &path) = 0;
    [[nodiscard]] virtual qint64 allocatedSize(const QString &path) const = 0;
    virtual void trash(const QString &path) = 0;
    virtual void removeDefaults(const QString &domain, const QString &propertyListPath) = 0;

    // A property-list file (XML or binary) whose top level is a dictionary.
    [[nodiscard]] std::optional<QVariantMap> readPropertyList(const QString &path) const;
};

} // namespace SiteAppCore

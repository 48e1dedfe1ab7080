#pragma once

#include "SiteAppCore/files/Files.h"

namespace SiteAppCore {

// The files on this machine's disk. With `trashes`, trash() moves items to the
// user's Trash; without, it deletes them like remove(). Quarantine is the user
// extended attribute "user.com.apple.quarantine"; a defaults domain is the INI
// file of Platform::UserDefaults. Changes throw Platform::SystemError.
class DiskFiles : public Files
{
public:
    explicit DiskFiles(bool trashes)
        : m_trashes(trashes)
    {}

    [[nodiscard]] bool trashes() const { return m_trashes; }

    [[nodiscard]] bool exists(const QString &path) const override;
    [[nodiscard]] std::optional<QByteArray> read(const QString &path) const override;
    void write(const QByteArray &data, const QString &path) override;
    void copy(const QString &from, const QString &to) override;
    void move(const QString &from, const QString &to) override;
    void remove(const QString &path) override;
    [[nodiscard]] QStringList list(const QString &folder) const override;
    void clearQuarantine(const QString &path) override;
    [[nodiscard]] qint64 allocatedSize(const QString &path) const override;
    void trash(const QString &path) override;
    void removeDefaults(const QString &domain, const QString &propertyListPath) override;

    static constexpr const char *quarantineAttribute = "user.com.apple.quarantine";

private:
    bool m_trashes;
};

} // namespace SiteAppCore

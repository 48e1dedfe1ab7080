/*
 * Checks the readPropertyList that the Files base provides on top of read, using an in-memory
 * Files whose only working members look paths up in a hash. XML and binary dictionaries must parse
 * to the same map, while an array root, unparsable bytes or a missing path give nullopt.
 */
#include "SiteAppCore/files/Files.h"

#include "Platform/PropertyList.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

// Only `read` matters for the shared property-list read.
class ReadOnlyFiles : public Files
{
public:
    // Keys are used exactly as given, with no path normalising.
    QHash<QString, QByteArray> files;

    bool exists(const QString &path) const override { return files.contains(path); }
    std::optional<QByteArray> read(const QString &path) const override
    {
        if (!files.contains(path))
            return std::nullopt;
        // An empty stored body is returned as an empty array, not as nullopt.
        return files.value(path);
    }
    void write(const QByteArray &, const QString &) override {}
    void copy(const QString &, const QString &) override {}
    void move(const QString &, const QString &) override {}
    void remove(const QString &) override {}
    QStringList list(const QString &) const override { return {}; }
    void clearQuarantine(const QString &) override {}
    qint64 allocatedSize(const QString &) const override { return 0; }
    void trash(const QString &) override {}
    void removeDefaults(const QString &, const QString &) override {}
};

} // namespace

TEST(Files, ReadPropertyListTakesDictionariesInEitherFormat)
{
    const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("a.b")}};
    ReadOnlyFiles files;
    files.files.insert(QStringLiteral("/xml"), Platform::PropertyList::toXml(info));
    files.files.insert(QStringLiteral("/bin"), Platform::PropertyList::toBinary(info));
    files.files.insert(QStringLiteral("/array"), Platform::PropertyList::toXml(QVariantList{1}));
    files.files.insert(QStringLiteral("/junk"), "junk");

    EXPECT_EQ(files.readPropertyList(QStringLiteral("/xml")), info);
    EXPECT_EQ(files.readPropertyList(QStringLiteral("/bin")), info);
    // An array is a valid property list but not a dictionary, so it is refused.
    EXPECT_FALSE(files.readPropertyList(QStringLiteral("/array")).has_value());
    EXPECT_FALSE(files.readPropertyList(QStringLiteral("/junk")).has_value());
    EXPECT_FALSE(files.readPropertyList(QStringLiteral("/missing")).has_value());
}

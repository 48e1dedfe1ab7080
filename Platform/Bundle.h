#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace Platform {

// A bundle folder. An application bundle ("X.app") keeps Contents/Info.plist,
// Contents/MacOS and Contents/Resources; any other bundle folder keeps its
// resources at its top and may have no Info.plist.
class Bundle
{
public:
    // The bundle of the running executable, found from /proc/self/exe: the
    // ".app" folder when the executable lies in X.app/Contents/MacOS, else the
    // executable's own folder.
    [[nodiscard]] static const Bundle &main();

    // Tests point the main bundle at an assembled bundle; call before main().
    static void setMainPathForTests(const QString &path);

    // A bundle at an existing folder, or absent.
    [[nodiscard]] static std::optional<Bundle> open(const QString &path);

    // Opens `name` inside the first candidate folder that has it; stops the
    // process with "unable to find bundle named <stem>" when none does.
    [[nodiscard]] static Bundle require(const QString &name, const QStringList &candidates);

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] bool isApplication() const;
    [[nodiscard]] QString contentsPath() const;
    [[nodiscard]] QString resourcePath() const;
    [[nodiscard]] QString executablePath() const;
    [[nodiscard]] QString infoPlistPath() const;

    // Info.plist read once when the bundle is opened; empty when it has none.
    [[nodiscard]] const QVariantMap &info() const { return m_info; }
    [[nodiscard]] bool hasInfo() const { return m_hasInfo; }
    [[nodiscard]] QString identifier() const;
    [[nodiscard]] QString infoString(const QString &key) const;

    // Path of "<name>.<ext>" in the resource folder (ext may be empty), or an
    // empty text when no such file exists.
    [[nodiscard]] QString resource(const QString &name, const QString &ext) const;

    bool operator==(const Bundle &other) const { return m_path == other.m_path; }

private:
    explicit Bundle(const QString &path);

    QString m_path;
    QVariantMap m_info;
    bool m_hasInfo = false;
};

} // namespace Platform

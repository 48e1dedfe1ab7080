// libFuzzer entry for the seal reader: the input is a bundle's CodeResources.
#include "Platform/Seal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void put(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

// One small bundle, made once; each input replaces its seal.
const QString &bundle()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString app = folder.path() + QStringLiteral("/Example.app");
        put(app + QStringLiteral("/Contents/Info.plist"),
            "<plist><dict><key>CFBundleExecutable</key><string>Example</string></dict></plist>");
        put(app + QStringLiteral("/Contents/MacOS/Example"), "program");
        return app;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    put(Platform::Seal::resourcesPath(bundle()), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)Platform::Seal::read(bundle());
    (void)Platform::Seal::problem(bundle());
    return 0;
}

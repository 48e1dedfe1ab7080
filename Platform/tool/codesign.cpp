// The signing tool shipped as Tarvock.app/Contents/Helpers/codesign. It
// seals bundles ad hoc and checks their seals, taking the command lines of
// the platform's tool:
//   codesign --force --sign - --options runtime --entitlements <plist> <bundle>
//   codesign -v --strict <bundle>
// It reports what it parsed and did on standard error; the exit status is 0
// on success, 1 when a bundle fails and 2 for a command line it cannot take.
#include "Platform/PropertyList.h"
#include "Platform/Seal.h"
#include "Platform/SystemError.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

struct Command
{
    bool sign = false;
    bool verify = false;
    bool force = false;
    bool strict = false;
    QString identity;
    QStringList flags;
    QString entitlements;
    QStringList bundles;
};

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int usage(const QString &problem)
{
    say(QStringLiteral("codesign: ") + problem);
    say(QStringLiteral("usage: codesign --sign - [--force] [--options runtime] [--entitlements <plist>] <bundle>...\n"
                       "       codesign -v [--strict] <bundle>..."));
    return 2;
}

// Parses the arguments into `command`; gives the problem, or an empty text.
QString parse(const QStringList &arguments, Command &command)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--force") || argument == QLatin1String("-f")) {
            command.force = true;
        } else if (argument == QLatin1String("--strict")) {
            command.strict = true;
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--verify")) {
            command.verify = true;
        } else if (argument == QLatin1String("--sign") || argument == QLatin1String("-s")) {
            if (!hasValue)
                return QStringLiteral("--sign needs an identity");
            command.sign = true;
            command.identity = arguments.at(++i);
        } else if (argument == QLatin1String("--options") || argument == QLatin1String("-o")) {
            if (!hasValue)
                return QStringLiteral("--options needs a list of flags");
            command.flags += arguments.at(++i).split(u',', Qt::SkipEmptyParts);
        } else if (argument == QLatin1String("--entitlements")) {
            if (!hasValue)
                return QStringLiteral("--entitlements needs a file");
            command.entitlements = arguments.at(++i);
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            return QStringLiteral("unknown option ") + argument;
        } else {
            command.bundles.append(argument);
        }
    }
    if (command.sign == command.verify)
        return QStringLiteral("give either --sign or -v");
    if (command.bundles.isEmpty())
        return QStringLiteral("no bundle given");
    for (const QString &flag : std::as_const(command.flags)) {
        if (flag != QLatin1String("runtime"))
            return QStringLiteral("unknown option flag ") + flag;
    }
    return {};
}

int sign(const Command &command)
{
    if (command.identity != QLatin1String("-")) {
        say(QStringLiteral("codesign: only ad-hoc signing (identity \"-\") is available, not ") + command.identity);
        return 1;
    }
    QVariantMap entitlements;
    if (!command.entitlements.isEmpty()) {
        const auto read = Platform::PropertyList::readDictionary(command.entitlements);
        if (!read) {
            say(QStringLiteral("codesign: cannot read the entitlements ") + command.entitlements);
            return 1;
        }
        entitlements = *read;
    }
    int status = 0;
    for (const QString &bundle : command.bundles) {
        try {
            const Platform::Seal::Info info = Platform::Seal::sign(bundle, entitlements, command.flags, command.force);
            say(QStringLiteral("%1: sealed ad hoc as %2, cdhash %3, flags [%4], entitlements [%5]")
                    .arg(bundle, info.identifier, QString::fromLatin1(info.cdhash.toHex()), info.flags.join(u','),
                         info.entitlements.keys().join(u',')));
        } catch (const Platform::SystemError &error) {
            say(QStringLiteral("%1: %2").arg(bundle, error.message()));
            status = 1;
        }
    }
    return status;
}

int verify(const Command &command)
{
    int status = 0;
    for (const QString &bundle : command.bundles) {
        if (const std::optional<QString> problem = Platform::Seal::problem(bundle)) {
            say(QStringLiteral("%1: %2").arg(bundle, *problem));
            status = 1;
        } else {
            say(QStringLiteral("%1: valid on disk%2").arg(bundle, command.strict ? QStringLiteral(", strict") : QString()));
        }
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Command command;
    const QString problem = parse(arguments, command);
    if (!problem.isEmpty())
        return usage(problem);
    return command.sign ? sign(command) : verify(command);
}

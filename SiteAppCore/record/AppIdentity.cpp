#include "SiteAppCore/record/AppIdentity.h"

namespace SiteAppCore::AppIdentity {

using namespace Qt::StringLiterals;

namespace {

QString testSuffix(bool test)
{
    return test ? QStringLiteral(" (Test)") : QString();
}

bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString bundleId(const QString &maker, const QString &id, bool test)
{
    return maker + u".app."_s + id + (test ? u".test"_s : QString());
}

QString appFileName(const QString &name, bool test)
{
    QString file = name;
    file.replace(u'/', u'-').replace(u':', u'-');
    // Control characters (NUL and line breaks among them) have no place in a
    // file name; they read as spaces, so ones at either end are trimmed away.
    for (QChar &c : file) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }

    qsizetype start = 0;
    qsizetype end = file.size();
    while (start < end && isSpaceOrTab(file.at(start)))
        ++start;
    while (end > start && isSpaceOrTab(file.at(end - 1)))
        --end;
    while (start < end && file.at(start) == u'.')
        ++start;
    file = file.mid(start, end - start);

    if (file.isEmpty())
        file = QStringLiteral("Site");
    return file + testSuffix(test) + u".app"_s;
}

QString displayName(const QString &name, bool test)
{
    return name + testSuffix(test);
}

} // namespace SiteAppCore::AppIdentity

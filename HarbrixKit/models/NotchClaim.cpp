/*
 * Each notification name is built once and returned by reference, so the strings stay valid for
 * the whole program.
 */
#include "HarbrixKit/models/NotchClaim.h"

namespace HarbrixKit::NotchClaim {

const QString &claimName()
{
    static const QString name = QStringLiteral("com.quelmerid.brimcask.notch.claim");
    return name;
}

const QString &releaseName()
{
    static const QString name = QStringLiteral("com.quelmerid.brimcask.notch.release");
    return name;
}

const QString &queryName()
{
    static const QString name = QStringLiteral("com.quelmerid.brimcask.notch.query");
    return name;
}

QString sender(qint32 processId)
{
    // A process id such as 4321 becomes "4321", the decimal form the header says claims and
    // releases carry.
    return QString::number(processId);
}

} // namespace HarbrixKit::NotchClaim

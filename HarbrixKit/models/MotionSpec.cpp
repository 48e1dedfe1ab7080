#include "HarbrixKit/models/MotionSpec.h"

#include <QLocale>

#include <algorithm>
#include <numbers>

namespace HarbrixKit::MotionSpec {

namespace {

constexpr double reducedLongest = 0.15;

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

double Spring::stiffness() const
{
    const double omega = 2 * std::numbers::pi / response;
    return omega * omega;
}

double Spring::dampingCoefficient() const
{
    return 4 * std::numbers::pi * damping / response;
}

QString Spring::description() const
{
    return QStringLiteral("spring(%1, %2)").arg(shortest(response), shortest(damping));
}

const QList<Timing> &timings()
{
    static const QList<Timing> list{tap, quick, standard, emphasized, exit, slow, slower, slowest};
    return list;
}

const QList<Spring> &springs()
{
    static const QList<Spring> list{snappy, gentle, bouncy, soft, firm};
    return list;
}

std::optional<Timing> reducedTiming(const Timing &timing)
{
    // The slow ease-out is the kit's counting movement: under reduced motion
    // the number simply shows.
    if (timing.duration == 0.6 && timing.curve == Curve::easeOut())
        return std::nullopt;
    return Timing{std::min(timing.duration, reducedLongest), Curve::easeInOut()};
}

std::optional<Timing> reducedSpring(const Spring &spring)
{
    // The gentle spring fills bars; under reduced motion they fill at once.
    if (spring.response == 0.7 && spring.damping == 0.8)
        return std::nullopt;
    return Timing{reducedLongest, Curve::easeInOut()};
}

double staggerDelay(int index)
{
    return std::clamp(index, 0, 6) * 0.03;
}

} // namespace HarbrixKit::MotionSpec

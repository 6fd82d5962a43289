#include "quantities/Time.h"

#include "quantities/Mensura.h"

namespace Mensurae {
namespace {

struct TimeUnits {
    SharedUnitGroups& groups = SharedUnitGroups::Get();
    Unit<Time> millisecond{0.001, {&groups.Common}, {" ms"}, {" milliseconds", " millisecond"}};
    Unit<Time> second{1, {&groups.Common}, {" s"}, {" seconds", " second"}};
    Unit<Time> minute{60, {&groups.Common}, {" m"}, {" minutes", " minute"}};
    Unit<Time> hour{3600, {&groups.Common}, {" h"}, {" hours", " hour"}};
};

const TimeUnits& Units() {
    Mensura::Initialise();
    static const TimeUnits units;
    return units;
}

using Part = CompoundFormatInfo<Time>::Info;

}  // namespace

const Unit<Time>& Time::Millisecond() {
    return Units().millisecond;
}
const Unit<Time>& Time::Second() {
    return Units().second;
}
const Unit<Time>& Time::Minute() {
    return Units().minute;
}
const Unit<Time>& Time::Hour() {
    return Units().hour;
}

const CompoundFormatInfo<Time>& Time::HourMinuteSecond() {
    static const CompoundFormatInfo<Time> format(
        ":", "00", CompoundZeroHandling::LeaveAll, false,
        {Part(Hour(), ""), Part(Minute(), "", std::nullopt, "00"), Part(Second(), "", std::nullopt, "00")});
    return format;
}

const CompoundFormatInfo<Time>& Time::HourMinuteSecond_Symbol() {
    static const CompoundFormatInfo<Time> format(" ", "00", CompoundZeroHandling::TrimBeginning, false,
                                                 {Part(Hour()), Part(Minute()), Part(Second())});
    return format;
}

// The millisecond part is last, so it is written with the last-number format; its own "000" is never read.
const CompoundFormatInfo<Time>& Time::StopWatch() {
    static const CompoundFormatInfo<Time> format(
        ":", "00", CompoundZeroHandling::LeaveAll, false,
        {Part(Hour(), "", std::nullopt, std::nullopt, CompoundZeroHandling::TrimBeginning),
         Part(Minute(), "", std::nullopt, "00"), Part(Second(), "", std::nullopt, "00"),
         Part(Millisecond(), "", std::nullopt, "000")});
    return format;
}

}  // namespace Mensurae

// The parts of start-up that need no window system: the command line and the
// names of the program's named kernel objects.
#pragma once
#include <string>
#include <string_view>

namespace tavrel::startup {

enum class Switch { Kill, Start, Other };

// "/Kill" and "/Start" in any mix of upper and lower case; anything else is Other.
Switch ClassifyArgument(std::u16string_view argument);

// Held by the first copy for its whole life; a second copy finds it.
inline constexpr char16_t kInstanceMutexName[] = u"PD42M07B_LK118";

constexpr int kNamedEventCount = 208;
// Name of named event n (1..208): "Tavrel_Event_Main_01" .. "Tavrel_Event_Main_208".
std::u16string NamedEventName(int n);

}  // namespace tavrel::startup

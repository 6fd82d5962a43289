#pragma once
// The sounds objects of the journey make when the viewer looks at them, mono at kRate: animals, instruments
// and things with a voice of their own. Each starts and ends at silence.
#include <vector>

namespace synth {

std::vector<float> CatMeow();
std::vector<float> WhaleSong();
std::vector<float> ElephantTrumpet();
std::vector<float> BeeBuzz();
std::vector<float> FlyBuzz();
std::vector<float> DinosaurRoar();
std::vector<float> GuitarStrum();
std::vector<float> ViolinNote();
std::vector<float> BusHorn();
std::vector<float> BicycleBell();
std::vector<float> DoorKnock();
std::vector<float> ShipHorn();

}  // namespace synth

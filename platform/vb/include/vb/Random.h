#pragma once
// VB's random numbers: the runtime's own 24-bit generator, so that the same
// seed gives the same sequence as the original programs.
//   x = (x * 0x43FD43FD + 0xC39EC3) mod 2^24, Rnd = x / 2^24
// The generator starts from 0x50000 when the process starts.
#include <cstdint>

namespace vb {

// The next number in [0, 1).
float Rnd();
// Rnd(number): below 0 seeds the generator from the number's bits and gives
// the first number of that sequence (the same every time for the same
// number); 0 repeats the last number; above 0 is the next number.
float Rnd(float number);
// Randomize with the clock's Timer as the seed.
void Randomize();
// Randomize(number): mixes the number's bits into the generator's state.
void Randomize(double number);

// The generator's state (tests save and restore it).
uint32_t rndState();
void setRndState(uint32_t state);

}  // namespace vb

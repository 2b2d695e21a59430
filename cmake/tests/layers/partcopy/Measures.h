#pragma once
// What the titles are measured against.
namespace partcopy {
constexpr int TitleWidth = 40;
int shopNameLength();
}  // namespace partcopy

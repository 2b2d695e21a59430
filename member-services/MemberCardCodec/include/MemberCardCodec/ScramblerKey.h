#pragma once
// The constants of the stored balance form. Every reader and writer of
// T_Pos_VipRecord.FResidualAmt (the scrambler, the database function
// f_decrypt, the member tiers, the card desk, the demo data) takes them from
// here: changing one makes every stored balance unreadable.
//
// Character range: a scaled amount text of n characters (n <= 20, the
// width of FResidualAmt) has its characters shifted by 1 .. 2n - 1 code
// points, so the coded characters run from "," (a "+" of an exponent shifted
// by one) to "`" ("9" shifted by 39): printable ASCII without quotes, blanks
// or lower-case letters, which survives character columns and case- and
// blank-insensitive comparison alike.
namespace MemberCardCodec::ScramblerKey {

// Amounts are multiplied by this before coding: whole cents.
inline constexpr double Scale = 100;
// Position i (from 1) of a text of length n is shifted by
// Multiplier * (i + n - Offset) code points.
inline constexpr int Multiplier = 1;
inline constexpr int Offset = 1;

}  // namespace MemberCardCodec::ScramblerKey

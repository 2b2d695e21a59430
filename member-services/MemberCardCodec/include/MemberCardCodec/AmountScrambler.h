#pragma once
// The stored form of a member card's stored-value balance: the amount text
// scaled, reversed and shifted character by character (see ScramblerKey.h).
//
//   EncryptAmount("150.5")  -> the text stored in FResidualAmt
//   DecryptAmount(stored)   -> "150.5"
//
// Both work on the text alone, so the same pair serves every library and the
// database function f_decrypt.
#include <string>
#include <string_view>

namespace MemberCardCodec {

// Amount text (optional sign, digits, optional fraction and exponent, blanks
// around) to stored text. The empty text and any text that is no number give
// "0", the stored form of zero; a zero amount gives a one-character text.
std::string EncryptAmount(std::string_view amountText);

// Stored text to amount text in its shortest decimal form ("150.5", "-3",
// "0"). "0" and the empty text give "0", and so does a text that does not
// unscramble to a number. A damaged text whose characters shift outside the
// single-byte range raises error 5 (invalid procedure call).
std::string DecryptAmount(std::string_view storedText);

// The amount of a stored text as a number (what f_decrypt answers).
double DecryptAmountValue(std::string_view storedText);

}  // namespace MemberCardCodec

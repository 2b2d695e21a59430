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
// around) to stored text. The empty (or blank) text gives "0", the stored
// form of zero; a zero amount gives a one-character text. A text that is no
// number raises error 13 (type mismatch): a balance is never stored as zero
// because its amount could not be read. An amount of a thousand billion or
// more (fifteen digits of cents and beyond, which the text could only hold
// with an exponent and without its cents) raises error 6 (overflow).
std::string EncryptAmount(std::string_view amountText);

// Stored text to amount text in its shortest decimal form ("150.5", "-3",
// "0"). "0" and the empty text give "0". A damaged text, one that does not
// unscramble to a number, raises error 5 (invalid procedure call) rather than
// reading as zero.
std::string DecryptAmount(std::string_view storedText);

// The amount of a stored text as a number (what f_decrypt answers).
double DecryptAmountValue(std::string_view storedText);

}  // namespace MemberCardCodec

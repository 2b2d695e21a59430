#pragma once
// The account set's scalar function dbo.f_encrypt(amount): the stored text of
// a balance, beside dbo.f_decrypt, so that a statement can compute a card's
// new balance from its stored one inside SQL:
//
//   update T_Pos_VipRecord set FResidualAmt = dbo.f_encrypt(dbo.f_decrypt(FResidualAmt) + 100)
//    where FCardId = 'C001'
//
// The amount is rounded to whole cents (the scale of the stored form) and
// coded as EncryptAmount codes its decimal text. Null gives Null; a text that
// is no number, or an amount of a thousand billion or more (beyond the
// fifteen digits of cents a balance holds exactly), fails the statement with
// a conversion error.

namespace MemberCardCodec {

// Registers f_encrypt with the database layer's procedure registry, so that
// every connection offers it. Calling it again changes nothing.
void registerEncryptFunction();

}  // namespace MemberCardCodec

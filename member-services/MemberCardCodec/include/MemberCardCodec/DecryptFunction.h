#pragma once
// The account set's scalar function dbo.f_decrypt(stored balance text): the
// balance as a number, exactly what DecryptAmount gives. Null gives Null; a
// damaged balance text fails the statement with a conversion error.

namespace MemberCardCodec {

// Registers f_decrypt with the database layer's procedure registry, so that
// every connection offers it. Calling it again changes nothing.
void registerDecryptFunction();

}  // namespace MemberCardCodec

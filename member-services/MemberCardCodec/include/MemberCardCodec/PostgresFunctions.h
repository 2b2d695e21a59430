#pragma once
// The balance functions of the account set as PostgreSQL functions, for
// account sets kept on a database server: dbo.f_decrypt(stored text) and
// dbo.f_encrypt(amount), created with the schema. They give exactly what
// the C++ functions registered by registerDecryptFunction and
// registerEncryptFunction give (same values, same refusals: a damaged
// stored text or an amount that is no number fails with SQLSTATE 22018),
// so that a T-SQL text computing a new balance inside SQL runs the same on
// both backends; both refuse an amount of a thousand billion or more
// (SQLSTATE 22003 on the server). Their constants come from ScramblerKey.h.
//
//     pg.exec(MemberCardCodec::postgresFunctionsSql());   // creates or replaces them
#include <string>

namespace MemberCardCodec {

// CREATE SCHEMA IF NOT EXISTS dbo and CREATE OR REPLACE FUNCTION texts, to run
// as one script.
std::string postgresFunctionsSql();

}  // namespace MemberCardCodec

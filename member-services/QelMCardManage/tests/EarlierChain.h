#pragma once
// A chain the previous version of the program made and used, as it left it
// (earlier-chain/): head office and branches 02 and 03, sharing cards. Under
// that version the branches worked for some weeks: branch 03 changed C010
// (赵一, 537.16 and 5798 points by then) for C017, which branch 02 took in
// and topped up 100; head office corrected C051's name and issued C060 at
// 0.00 (that version never brought member data to a branch, only the
// money); branch 02 kept a top-up of 16 on C012 and 3 points on C001 while
// head office was away, and branch 03 then changed C012 for C013 and topped
// C001 up 12.34. The files were taken there: both of branch 02's changes
// wait in its queue. The rows were made with that version's own code and
// dumped from its databases; the schema is this version's with what that
// version lacked taken out (testsupport/EarlierVersion.h), which is how that
// version made it.
//
//   testsupport::SharingBranches chain(server, 2, memberRows());
//   loadEarlierChain(chain);   // the files as the previous version left them, not opened by this one yet
#include <string>
#include <vector>

namespace testsupport {
class SharingBranches;
}

void loadEarlierChain(testsupport::SharingBranches& chain);

// The cards of the chain, head office's.
std::vector<std::string> earlierChainCards();

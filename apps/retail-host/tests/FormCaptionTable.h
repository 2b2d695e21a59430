#pragma once
// The captions each form of the program shows as designed: the form's own
// (control ""), its controls', its tabs' and its toolbar buttons', in the
// row notation of testsupport/FormCaptions.h. The caption test opens every
// form of FormCatalogue.h and compares; a form it opens must have rows here
// or stand among the forms that show no captions of their own.
#include <map>
#include <string>
#include <vector>

#include "testsupport/FormCaptions.h"

namespace hosttest {

const std::map<std::string, std::vector<testsupport::CaptionRow>>& formCaptionTable();

// Forms whose design gives them no captions to compare, each with the reason.
const std::map<std::string, std::string>& formsWithoutCaptions();

}  // namespace hosttest

#pragma once
#include "ui/Dialogs.h"

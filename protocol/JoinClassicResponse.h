#pragma once
// JoinClassicResponse lives with its level records in JoinClassicRequest.h.
#include "protocol/JoinClassicRequest.h"

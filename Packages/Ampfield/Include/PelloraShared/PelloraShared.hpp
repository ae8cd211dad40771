// SPDX-License-Identifier: MIT
#pragma once
// Everything the shared module offers a companion application: the snapshot record and its
// store, projection, comparison and placeholder; its JSON form with decoding's reasons; the
// errors saving throws; dates and the module's clock.
#include "PelloraShared/Clock.hpp"
#include "PelloraShared/Date.hpp"
#include "PelloraShared/EncodingError.hpp"
#include "PelloraShared/SnapshotJSON.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

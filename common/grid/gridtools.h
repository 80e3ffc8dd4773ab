#pragma once

// The grid tools of every list screen, one header each; this one takes them all.
#include "common/grid/autofit.h"
#include "common/grid/customsort.h"
#include "common/grid/displayfields.h"
#include "common/records/execwithlog.h"
#include "common/grid/gridbinding.h"
#include "common/grid/universalquery.h"

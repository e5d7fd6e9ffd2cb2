#include "core/FontList.h"

CIndexedList<FontData> FontList;

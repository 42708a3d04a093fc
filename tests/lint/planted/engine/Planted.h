// A wrong-way include the layer check must catch.
#include "screens/Widget.h"

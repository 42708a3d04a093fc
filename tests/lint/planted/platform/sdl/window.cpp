// One front-end reaching into another.
#include "platform/web/page.h"

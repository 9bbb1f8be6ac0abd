#include <support/QtGtest.h>

#include "verexa/tools/EditHtmlWbF.h"

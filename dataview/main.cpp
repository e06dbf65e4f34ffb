// orvanel-gui [DATASET]: the desktop tool.
#include "MyApp.h"

wxIMPLEMENT_APP(MyApp);

#include "Platform/Core/Log.h"

int main()
{
    Platform::Log::Info("Kelvarra: the platform core is running; the app's screens are not built yet.");
    return 0;
}

// Internal to platform/: the operations a video backend (SDL or headless)
// plugs into the core. Filled by the backend modules before Plat_Init.
#pragma once

struct PlatBackendOps {
    int (*init)();      // open the window (or nothing headless); 0 = ok
    void (*shutdown)();
    void (*pump)();     // move pending input into the event queue
    void (*present)();  // show the frame with the cursor overlay
};
extern PlatBackendOps Plat_BackendOps;

#ifdef __EMSCRIPTEN__
// The page's JavaScript that client/WebPage.cpp calls, on its own: there the functions are
// declared as throwing nothing, which the declarations these macros write cannot say.
#include <emscripten.h>

// clang-format off

EM_ASYNC_JS(void, dm_wait_frame, (double dueMs), {
    // Within a few milliseconds of the due time counts: animation frames are not exactly even.
    do {
        await new Promise(function(resolve) { requestAnimationFrame(resolve); });
    } while (performance.now() < dueMs - 4);
});

EM_ASYNC_JS(void, dm_wait_shown, (), {
    while (document.hidden)
        await new Promise(function(resolve) { document.addEventListener('visibilitychange', resolve, {once: true}); });
});

EM_JS(int, dm_hidden, (), { return document.hidden ? 1 : 0; });

EM_JS(int, dm_motion, (float* rate, int* angle), {
    const m = Module.dmMotion;
    if (!m) return 0;
    HEAPF32[rate >> 2] = m.alpha;
    HEAPF32[(rate >> 2) + 1] = m.beta;
    HEAPF32[(rate >> 2) + 2] = m.gamma;
    HEAP32[angle >> 2] = m.angle;
    return 1;
});

EM_JS(void, dm_suspend_audio, (int suspend), {
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (!context) return;
    if (suspend) context.suspend();
    else context.resume();
});

EM_JS(void, dm_vibrate, (unsigned ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on
#endif

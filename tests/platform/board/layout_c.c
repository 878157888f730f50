/* The board records as a C caller of the library sees them. */
#include "zorv_board.h"

#include <stddef.h>

_Static_assert(sizeof(ll_video_signal_t) == 14, "ll_video_signal_t is 14 bytes");
_Static_assert(offsetof(ll_video_signal_t, field_time) == 6, "field_time at 6");
_Static_assert(sizeof(ll_video_if_cap_t) == 24, "ll_video_if_cap_t is 24 bytes");
_Static_assert(sizeof(en_if_type) == 4, "en_if_type is 32 bits");

int zorv_board_layout_from_c(size_t* sizes, size_t count);

int zorv_board_layout_from_c(size_t* sizes, size_t count)
{
    /* An array with room for fewer than four entries is left untouched and the result is 0;
       otherwise the result is the number of entries written. */
    if (count < 4)
        return 0;
    sizes[0] = sizeof(ll_video_signal_t);
    sizes[1] = sizeof(ll_video_if_cap_t);
    sizes[2] = sizeof(en_if_type);
    /* This last entry is an offset, not a size like the other three. */
    sizes[3] = offsetof(ll_video_if_cap_t, height);
    return 4;
}

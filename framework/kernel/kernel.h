// The object framework kernel: one include line per public header.
#pragma once

#include "framework/kernel/tkassert.h"
#include "framework/kernel/tkchunk.h"
#include "framework/kernel/tkchunknode.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkfixpool.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkhash.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknest.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"

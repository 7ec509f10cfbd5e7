// The object framework kernel: one include line per public header.
#pragma once

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"

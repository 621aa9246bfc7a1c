// The identifiers of the component family that this module speaks, built once when the module loads.
//
// iid: interfaces, found with findInterface (the host's file system, value list and skin builder are also made by
// these identifiers through the host creator). cid: classes, made through a factory or the host creator.
#pragma once

#include "codec/base/fuid.h"

namespace Korvandel {

namespace iid {
// Implemented by the module.
extern const FUID FUnknown;
extern const FUID IPluginFactory;
extern const FUID IPluginFactory2;
extern const FUID IPluginBase;
extern const FUID IAudioFileHandler;
extern const FUID IAudioEncoder;
extern const FUID IAudioDecoder;
extern const FUID IAudioCodecSettings;
extern const FUID IPlugController;
extern const FUID IPlugController2;
extern const FUID IViewBuilder;
extern const FUID IPlugView;
extern const FUID IStringResult;

// Provided by the host.
extern const FUID IHostCreator;
extern const FUID IHostSkinBuilder;
extern const FUID IHostByteStream;
extern const FUID IHostFileObject;
extern const FUID IHostFileSystem;
extern const FUID IHostValueList;
extern const FUID IHostParameterItems;
extern const FUID IHostParameterDefault;
extern const FUID IHostParameterFormat;
}  // namespace iid

namespace cid {
// Not an interface: asking any FObject for it yields the object itself, without a reference.
extern const FUID FObject;
// The module's one factory class, the AC-3 file handler.
extern const FUID AC3FileHandler;

// Objects the host creates for the module.
extern const FUID HostMemoryStream;
extern const FUID HostListParameter;
extern const FUID HostToggleParameter;
extern const FUID HostIntegerParameter;
extern const FUID HostFloatParameter;
extern const FUID HostStringParameter;
}  // namespace cid

}  // namespace Korvandel

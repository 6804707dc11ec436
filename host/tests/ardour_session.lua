-- Ardour's part of the DAW test, run by orvo_in_ardour_test.cpp through
-- ardour7-lua: a 48 kHz session with Dummy periods of 512 samples and one
-- stereo track that plays the input through ORVO into the master bus. The
-- parameters are set to a probe, the session is saved and loaded again, and
-- after the reload the master bus is exported once for each setting below.
-- Everything that the driver checks goes to report.txt.
--
-- Arguments: work folder (holding in-L.wav and in-R.wav, the input's two
-- channels as mono 32-bit float WAVs), input length in samples, path of the
-- ORVO bundle, factory program number.
-- Ardour's config and export presets come from XDG_CONFIG_HOME, which the
-- driver points into the work folder.

local work, length, bundle, program = arg[1], tonumber(arg[2]), arg[3], tonumber(arg[4])
local rate, period = 48000, 512
local sessionDir, sessionName, trackName = work .. "/session", "orvo", "input"

local function check(condition, message)
  if not condition then error(message, 2) end
end
check(work and length and bundle and program, "usage: ardour_session.lua WORK LENGTH BUNDLE PROGRAM")

local report = assert(io.open(work .. "/report.txt", "w"))
local function put(key, value)
  report:write(key, "\t", tostring(value), "\n")
  report:flush()
end

local function copyFile(from, to)
  local input = assert(io.open(from, "rb"))
  local data = input:read("a")
  input:close()
  local output = assert(io.open(to, "wb"))
  output:write(data)
  output:close()
end

-- An export preset for 32-bit float WAV at the session rate, without dither
-- or normalisation (Ardour's own "BWAV 32float Export" format): the shipped
-- WAV preset writes 16 bits with shaped dither. Its file is <folder>/<name>.wav.
local exportPreset = "5c1e0b52-7d0b-4c1f-9a7e-0b2d6e4f3a91"
do
  local config = os.getenv("XDG_CONFIG_HOME")
  check(config and config:find(work, 1, true) == 1, "XDG_CONFIG_HOME must lie inside the work folder")
  os.execute("mkdir -p '" .. config .. "/ardour7/export'")
  local preset = assert(io.open(config .. "/ardour7/export/orvo-float.preset", "w"))
  preset:write([[<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="]] .. exportPreset .. [[" name="ORVO float">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="0" path="]] .. work .. [["/>
    <Field name="label" enabled="0"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="1"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
]])
  preset:close()
end

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
check(backend and not backend:isnil(), "no Dummy backend")
backend:set_buffer_size(period)

-- The ORVO that lives in the given bundle; another install elsewhere in the
-- search path must not stand in for it.
local function findOrvo()
  local found
  for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.type == ARDOUR.PluginType.VST3 and info.path:find(bundle, 1, true) == 1 then
      check(found == nil, "two ORVO plug-ins in " .. bundle)
      found = info
    end
  end
  check(found, "Ardour does not list the VST3 plug-in in " .. bundle .. " (not scanned, or it failed to load)")
  return found
end

local function audioTrack()
  local route = Session:route_by_name(trackName)
  check(not route:isnil(), "no track '" .. trackName .. "'")
  return route:to_track()
end

-- Ardour's list of the insert's input controls, the wrapper's Bypass included.
local function controls(proc)
  local plugin = proc:to_insert():plugin(0)
  local list = {}
  local n = 0
  while true do
    local cid, refs = plugin:nth_parameter(n, true)
    if not refs[2] then break end
    if plugin:parameter_is_input(cid) then
      local _, descriptorRefs = plugin:get_parameter_descriptor(cid, ARDOUR.ParameterDescriptor())
      local descriptor = descriptorRefs[2]
      check(descriptor.lower == 0 and descriptor.upper == 1,
            "control " .. plugin:parameter_label(cid) .. " is not 0..1; its values would be mis-set")
      list[#list + 1] = { index = n, name = plugin:parameter_label(cid), default = descriptor.normal }
    end
    n = n + 1
  end
  return list
end

local function value(proc, control)
  local v, refs = ARDOUR.LuaAPI.get_processor_param(proc, control.index, true)
  check(refs[3], "cannot read " .. control.name)
  return v
end

-- A few process cycles, so that what was just set or loaded has reached the
-- plug-in (a program lands only in the next cycle).
local function settle()
  check(ARDOUR.LuaAPI.wait_for_process_callback(4, 10000), "Ardour's engine does not process")
end

-- 1. The session, the track and the plug-in. Lua in Ardour 7 cannot import a
-- file: the track bounces silence of the input's length, which gives a region
-- with a mono source file per channel, and the input's channels take those
-- files' places while the session is closed.
check(create_session(sessionDir, sessionName, rate), "cannot create the session in " .. sessionDir)
check(Session:nominal_sample_rate() == rate, "the session does not run at " .. rate .. " Hz")
check(Session:get_block_size() == period, "Ardour's period is not " .. period)

local orvo = findOrvo()
put("plugin", orvo.name)
put("path", orvo.path)
put("unique_id", orvo.unique_id)

local track = Session:new_audio_track(2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, false):front()
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk, PBD.GroupControlDisposition.NoGroup)

local region = track:bounce_range(0, length, ARDOUR.InterThreadInfo(), track:main_outs(), false, "input")
check(not region:isnil(), "the track cannot bounce its range")
region = region:to_audioregion()
region:set_fade_in_active(false)
region:set_fade_out_active(false)
local sources = {}
for c = 0, 1 do sources[c] = region:source(c):to_filesource():path() end
local playlist = track:playlist()
Session:begin_reversible_command("place the input")
playlist:to_stateful():clear_changes()
playlist:add_region(region, Temporal.timepos_t(0), 1, false)
Session:add_stateful_diff_command(playlist:to_statefuldestructible())
Session:commit_reversible_command(nil)

local proc = ARDOUR.LuaAPI.new_plugin(Session, orvo.name, ARDOUR.PluginType.VST3, "")
check(not proc:isnil(), "Ardour cannot instantiate " .. orvo.name)
check(proc:to_insert():plugin(0):get_info().path == orvo.path, "Ardour instantiated another " .. orvo.name)
check(track:add_processor_by_index(proc, 0, nil, true) == 0, "the plug-in cannot go on the track")

-- 2. A probe away from every default, then save and reload.
local list = controls(proc)
put("controls", #list)
for i, control in ipairs(list) do
  -- A different value for each control, well away from its default and on
  -- the grid of every parameter: multiples of 5 % of the range, and for Skip
  -- whole numbers of 0 to 5 (Ardour lists every control as continuous).
  local target = 0.05 * ((i * 7) % 19 + 1)
  if math.abs(target - control.default) < 0.2 then target = (target + 0.5) % 1 end
  if control.name == "Skip" then target = math.floor(target * 5 + 0.5) / 5 end
  ARDOUR.LuaAPI.set_processor_param(proc, control.index, target)
end
settle()
for _, control in ipairs(list) do
  put("default " .. control.name, string.format("%.9g", control.default))
  put("probe " .. control.name, string.format("%.9g", value(proc, control)))
end

check(Session:save_state("", false, false, false, false, false) == 0, "the session cannot be saved")
proc, track, region, playlist, orvo = nil, nil, nil, nil, nil
collectgarbage()
close_session()
for c = 0, 1 do copyFile(work .. (c == 0 and "/in-L.wav" or "/in-R.wav"), sources[c]) end

check(load_session(sessionDir, sessionName), "the saved session does not load")
track = audioTrack()
proc = track:nth_plugin(0)
check(not proc:isnil(), "the reloaded track has no plug-in")
local insert = proc:to_insert()
put("reloaded_path", insert:plugin(0):get_info().path)
put("reloaded_unique_id", insert:plugin(0):get_info().unique_id)
put("active", proc:active())
put("streams", proc:input_streams():n_audio() .. " " .. proc:output_streams():n_audio() .. " " ..
    insert:get_count())
local regions = 0
for r in track:playlist():region_list():iter() do
  regions = regions + 1
  put("region_length", r:length():samples())
  for c = 0, 1 do put("source_length " .. c, r:source(c):to_audiosource():readable_length()) end
end
put("regions", regions)
settle()
for _, control in ipairs(controls(proc)) do put("reloaded " .. control.name, string.format("%.9g", value(proc, control))) end

-- 3. What Ardour knows of the latency: the plug-in's report, the value it
-- uses, what the track compensates and the session's worst case.
put("latency plugin", insert:signal_latency())
put("latency effective", proc:to_latent():effective_latency())
put("latency track", track:signal_latency())
put("latency worst_route", Session:worst_route_latency())
put("latency preroll", Session:worst_latency_preroll())

-- 4. The exports: the master bus over the input's range. Ardour pre-rolls by
-- the latency and compensates it, so OUT lines up with IN.
list = controls(proc)
local function setDefaults()
  for _, control in ipairs(list) do ARDOUR.LuaAPI.set_processor_param(proc, control.index, control.default) end
end
local function setNamed(name, v)
  for _, control in ipairs(list) do
    if control.name == name then
      ARDOUR.LuaAPI.set_processor_param(proc, control.index, v)
      return
    end
  end
  error("no control " .. name)
end

local function export(name)
  settle()
  for _, control in ipairs(list) do put(name .. " " .. control.name, string.format("%.9g", value(proc, control))) end
  local exporter = Session:simple_export()
  check(exporter:set_preset(exportPreset), "the export preset is not there")
  exporter:set_folder(work)
  exporter:set_name(name)
  exporter:set_range(0, length)
  check(exporter:check_outputs(), "the master bus has no outputs to export")
  check(exporter:run_export(), "the export of " .. name .. " failed")
end

setDefaults()
export("defaults")

local plugin = insert:plugin(0)
local uri = string.format("VST3-P:%s:%04d", plugin:get_info().unique_id, program)
local preset = plugin:preset_by_uri(uri)
check(preset, "no program " .. uri)
put("program", preset.label)
check(plugin:load_preset(plugin:preset_by_label(preset.label)), "program " .. preset.label .. " does not load")
export("program")

setDefaults()
setNamed("Dry / Wet", 0)
export("dry")

setDefaults()
setNamed("Bypass", 1)
export("bypass")

report:close()
proc, insert, plugin, track = nil, nil, nil, nil
collectgarbage()
close_session()

// The page in headless Chromium, driven through the DevTools protocol over a pipe (node's built-ins only):
// the Scale scene's frame against the desktop program's at the same seed, frame time and input script; a
// tap on the start item starts the journey; the phone's orientation turns the view; a changed setting
// survives a reload; and the WebXR path, with a stand-in for navigator.xr, draws two eye viewports.
// Usage: node page_test.js WEB_BUILD_DIR DESKTOP_PROGRAM
"use strict";
const {spawn, execFileSync} = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const [webDir, desktopProgram] = process.argv.slice(2);
const width = 960, height = 540, dt = 0.05, seed = 7;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tenfold-page-"));
const failures = [];
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures.push(what);
}

// ---- a static server with the page's types ----
const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".data": "application/octet-stream"};
function serve() {
  const server = http.createServer(function(request, response) {
    const file = path.join(webDir, decodeURIComponent(new URL(request.url, "http://x").pathname));
    fs.readFile(file, function(error, body) {
      if (error) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"});
      response.end(body);
    });
  });
  return new Promise(function(resolve) { server.listen(0, "127.0.0.1", function() { resolve(server); }); });
}

// ---- the browser, spoken to over --remote-debugging-pipe (fd 3 in, fd 4 out, NUL-separated JSON) ----
class Browser {
  constructor() {
    this.process = spawn("chromium", [
      "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
      "--remote-debugging-pipe", "--user-data-dir=" + path.join(work, "profile"), "--no-first-run",
      "--autoplay-policy=no-user-gesture-required", "--window-size=" + width + "," + height, "about:blank"],
      {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
    this.process.stderr.on("data", function() {});
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = "";
    this.process.stdio[4].on("data", (chunk) => {
      buffer += chunk.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const {resolve, reject} = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(JSON.stringify(message.error))); else resolve(message.result);
        } else {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }
  send(method, params, sessionId) {
    const id = this.next++;
    const message = {id: id, method: method, params: params || {}};
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => { this.waiting.set(id, {resolve, reject}); });
  }
  async page() {
    const {targetId} = await this.send("Target.createTarget", {url: "about:blank"});
    const {sessionId} = await this.send("Target.attachToTarget", {targetId: targetId, flatten: true});
    const page = new Page(this, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
                    {width: width, height: height, deviceScaleFactor: 1, mobile: false});
    return page;
  }
  close() {
    const exited = new Promise((resolve) => this.process.once("exit", resolve));
    this.process.kill();
    return exited;
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.listeners.push((m) => {
      if (m.sessionId == sessionId && m.method == "Runtime.consoleAPICalled")
        this.console.push(m.params.args.map(function(a) { return a.value; }).join(" "));
    });
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate",
                                   {expression: expression, awaitPromise: true, returnByValue: true});
    if (result.exceptionDetails) throw new Error(expression + ": " + JSON.stringify(result.exceptionDetails));
    return result.result.value;
  }
  async waitFor(expression, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      if (await this.evaluate(expression)) return true;
      if (Date.now() > until) return false;
      await new Promise(function(r) { setTimeout(r, 200); });
    }
  }
  async open(origin, args, files, extraScript) {
    await this.send("Page.addScriptToEvaluateOnNewDocument",
                    {source: "window.tenfoldFiles = " + JSON.stringify(files || {}) + ";" + (extraScript || "")});
    const query = Object.keys(args).map(function(k) {
      return encodeURIComponent(k) + (args[k] === "" ? "" : "=" + encodeURIComponent(args[k]));
    }).join("&");
    await this.send("Page.navigate", {url: origin + "/tenfold.html?" + query});
    return this.waitFor("window.Module && Module.ready === true", 60);
  }
  async tap(x, y) {
    const point = [{x: x, y: y, id: 1}];
    await this.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point});
    await new Promise(function(r) { setTimeout(r, 300); });
    await this.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  }
  file(name) {
    return this.evaluate("(function(){ try { return Array.from(Module.FS.readFile(" + JSON.stringify(name) +
                         ")); } catch (e) { return null; } })()").then(function(bytes) {
      return bytes ? Buffer.from(bytes) : null;
    });
  }
}

// ---- PNG (8-bit RGB or RGBA, as the program writes it) and PSNR ----
function decodePng(buffer) {
  let offset = 8, w = 0, h = 0, channels = 4;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type == "IHDR") {
      w = body.readUInt32BE(0); h = body.readUInt32BE(4);
      channels = {2: 3, 6: 4, 0: 1, 4: 2}[body[9]];
    } else if (type == "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = w * channels, pixels = Buffer.alloc(h * stride);
  for (let y = 0; y < h; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p = 0;
      if (filter == 1) p = a; else if (filter == 2) p = b; else if (filter == 3) p = (a + b) >> 1;
      else if (filter == 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (v + p) & 255;
    }
  }
  return {width: w, height: h, channels: channels, pixels: pixels};
}

function psnr(a, b) {
  if (a.width != b.width || a.height != b.height) return 0;
  let sum = 0, n = 0;
  for (let i = 0; i < a.width * a.height; ++i)
    for (let c = 0; c < 3; ++c) {
      const d = a.pixels[i * a.channels + c] - b.pixels[i * b.channels + c];
      sum += d * d;
      ++n;
    }
  return sum == 0 ? Infinity : 10 * Math.log10(255 * 255 / (sum / n));
}

// The trace as far as the program has written it: a line still being written is left out.
function traceOf(bytes) {
  const frames = [];
  for (const line of bytes.toString("utf8").split("\n")) {
    try { frames.push(JSON.parse(line)); } catch (e) {}
  }
  return frames;
}

// ---- the scenarios ----
// Through the menu into the narrated journey, as the desktop program's journey test does it.
const journeyScript = JSON.stringify({events: [
  {t: 1, gazeAt: "RunNarrativeExperience"}, {t: 2, mouse: 0, down: true}, {t: 2.1, mouse: 0, down: false}]});
const shotTime = Number(process.env.TENFOLD_PAGE_SHOT_TIME || 40);

async function scaleFrameMatchesTheDesktop(browser, origin) {
  const desktopShot = path.join(work, "desktop.png");
  fs.writeFileSync(path.join(work, "journey.json"), journeyScript);
  execFileSync(desktopProgram, ["--headless", "--dt", String(dt), "--seed", String(seed), "--scene", "Menu",
    "--size", width + "x" + height, "--prefs", path.join(work, "desktop-prefs.json"),
    "--input", path.join(work, "journey.json"), "--seconds", String(shotTime + dt),
    "--screenshot", shotTime + ":" + desktopShot], {stdio: "ignore"});
  const page = await browser.page();
  const started = Date.now();
  check(await page.open(origin, {dt: dt, seed: seed, scene: "Menu", input: "/journey.json",
                                 seconds: shotTime + dt, screenshot: shotTime + ":/shot.png",
                                 trace: "/trace.jsonl"},
                        {"/journey.json": journeyScript}), "the page loads");
  await page.evaluate("document.getElementById('begin').click()");
  const done = await page.waitFor("Module.FS.analyzePath('/shot.png').exists", 600);
  check(done, "the page reaches the Scale scene and writes its frame");
  if (!done) return console.log(page.console.slice(-20).join("\n"));
  const pageShot = await page.file("/shot.png");
  // TENFOLD_PAGE_KEEP names a folder that keeps both frames for a look.
  if (process.env.TENFOLD_PAGE_KEEP) {
    fs.copyFileSync(desktopShot, path.join(process.env.TENFOLD_PAGE_KEEP, "desktop.png"));
    fs.writeFileSync(path.join(process.env.TENFOLD_PAGE_KEEP, "page.png"), pageShot);
  }
  const value = psnr(decodePng(fs.readFileSync(desktopShot)), decodePng(pageShot));
  check(value >= 35, "the Scale frame matches the desktop program's: PSNR " + value.toFixed(1) + " dB");
  const trace = traceOf(await page.file("/trace.jsonl"));
  const last = trace[trace.length - 1];
  check(JSON.stringify(last.scenes) == JSON.stringify(["Menu", "Scale"]), "the Scale scene is loaded");
  const stats = await page.evaluate("Module.tenfoldStats");
  reportFigures(stats, trace);
  console.log("  page run took " + ((Date.now() - started) / 1000).toFixed(1) + " s for " + trace.length +
              " frames");
}

// The page's own figures: first frame, longest frame, memory, and the program's longest frames by its
// trace. The times are measured, not checked: this machine's load says more about them than the program.
function reportFigures(stats, trace) {
  console.log("  first frame at " + stats.firstFrame.toFixed(0) + " ms after the page began loading; " +
              "longest frame " + stats.longestFrame.toFixed(0) + " ms; memory " +
              (stats.memory / 1048576).toFixed(0) + " MB (heap reached " + (stats.heapTop / 1048576).toFixed(0) +
              " MB); load average " + os.loadavg()[0].toFixed(1) + " on " + os.cpus().length + " cores");
  const longest = trace.slice().sort(function(a, b) { return b.frameMs - a.frameMs; }).slice(0, 4);
  console.log("  longest frames: " + longest.map(function(f) {
    return f.frameMs.toFixed(0) + " ms at t=" + f.t.toFixed(2) + " (" + f.flow + ")";
  }).join(", "));
}

// The journey as a viewer gets it, paced by the display rather than a fixed frame time, up to a few
// seconds into the Scale scene: the scene's load is spread over frames where the page has no thread.
async function theJourneyRunsAtTheDisplaysPace(browser, origin) {
  const page = await browser.page();
  const reached = "(function(){ try { const lines = Module.FS.readFile('/trace.jsonl', {encoding: 'utf8'})" +
                  ".split('\\n'); return lines.length > 2 && JSON.parse(lines[lines.length - 2]).t > " +
                  (shotTime - 4) + "; } catch (e) { return false; } })()";
  const done = await runTo(page, origin, {seed: seed, scene: "Menu", input: "/journey.json", trace: "/trace.jsonl"},
                           {"/journey.json": journeyScript}, "", reached, 180);
  const trace = await traceLines(page, "/trace.jsonl");
  // TENFOLD_PAGE_KEEP keeps this run's trace too, to see where its long frames fell.
  if (process.env.TENFOLD_PAGE_KEEP)
    fs.writeFileSync(path.join(process.env.TENFOLD_PAGE_KEEP, "paced-trace.jsonl"),
                     trace.map(function(f) { return JSON.stringify(f); }).join("\n") + "\n");
  check(done && trace.some(function(f) { return f.experienceVisible; }), "the journey reaches the Scale scene");
  const stats = await page.evaluate("Module.tenfoldStats");
  reportFigures(stats, trace);
  // Memory, unlike time, does not depend on the machine's load.
  check(stats.memory <= 150 * 1048576, "the page holds at most 150 MB with the Scale scene loaded");
}

async function runTo(page, origin, args, files, extraScript, until, seconds) {
  check(await page.open(origin, args, files, extraScript), "the page loads");
  await page.evaluate("document.getElementById('begin').click()");
  return page.waitFor(until, seconds);
}

async function traceLines(page, file) {
  const bytes = await page.file(file);
  return bytes ? traceOf(bytes) : [];
}

// A real tap on the page (a touch, not the input script) while the gaze rests on the start item.
async function aTapOnTheStartItemStartsTheJourney(browser, origin) {
  const page = await browser.page();
  const script = JSON.stringify({events: [{t: 0.5, gazeAt: "RunNarrativeExperience"}]});
  await runTo(page, origin, {dt: dt, scene: "Menu", input: "/gaze.json", trace: "/trace.jsonl", seconds: 40},
              {"/gaze.json": script}, "", "(function(){ try { return Module.FS.readFile('/trace.jsonl', " +
              "{encoding: 'utf8'}).split('\\n').length > 40; } catch (e) { return false; } })()", 120);
  const before = await traceLines(page, "/trace.jsonl");
  check(before.length > 0 && before.every(function(f) { return f.flow != "Loading"; }),
        "before the tap the menu waits");
  await page.tap(width / 2, height / 2);
  const started = await page.waitFor("Module.FS.readFile('/trace.jsonl', {encoding: 'utf8'})" +
                                     ".indexOf('\"narrationRunning\":true') >= 0", 60);
  const after = await traceLines(page, "/trace.jsonl");
  check(started && after.some(function(f) { return f.flow == "Loading" && f.clip === 0; }),
        "a tap on the start item starts the journey with the loading narration");
}

// Orientation events as a phone held upright sends them: turning it a quarter to the left turns the view.
async function orientationEventsTurnTheView(browser, origin) {
  const page = await browser.page();
  await runTo(page, origin, {dt: dt, scene: "Menu", trace: "/trace.jsonl", seconds: 60}, {}, "",
              "(function(){ try { return Module.FS.readFile('/trace.jsonl', " +
              "{encoding: 'utf8'}).split('\\n').length > 20; } catch (e) { return false; } })()", 60);
  const headings = [];
  for (const alpha of [0, 90, -90]) {
    await page.evaluate("window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', " +
                        "{alpha: " + alpha + ", beta: 90, gamma: 0}))");
    await new Promise(function(r) { setTimeout(r, 1500); });
    const frames = await traceLines(page, "/trace.jsonl");
    headings.push(frames[frames.length - 1].headHeading);
  }
  check(Math.abs(headings[0]) < 1 && Math.abs(headings[1] + 90) < 1 && Math.abs(headings[2] - 90) < 1,
        "orientation events turn the view: headings " + headings.map(function(h) { return h.toFixed(1); }));
}

// The unit system chosen in the menu is still chosen after the page is reloaded.
async function aChangedSettingSurvivesAReload(browser, origin) {
  const page = await browser.page();
  const script = JSON.stringify({events: [{t: 1, gazeAt: "SwitchToImperial"}, {t: 2, mouse: 0, down: true},
                                          {t: 2.1, mouse: 0, down: false}]});
  await runTo(page, origin, {dt: dt, scene: "Menu", input: "/units.json", seconds: 4}, {"/units.json": script},
              "", "localStorage.getItem('tenfold.prefs') !== null && " +
              "localStorage.getItem('tenfold.prefs').indexOf('UnitSystem') >= 0", 60);
  await page.send("Page.reload");
  await page.waitFor("window.Module && Module.ready === true", 60);
  const prefs = await page.file("/prefs/tenfold/prefs.json");
  const stored = prefs ? JSON.parse(prefs.toString("utf8")) : {};
  check(JSON.stringify(stored).indexOf('"UnitSystem":1') >= 0,
        "a reload keeps the imperial units: " + (prefs ? prefs.toString("utf8").trim() : "no file"));
}

// A stand-in for navigator.xr, as a browser with a headset offers it: two views, side by side in a
// framebuffer of its own. The page must offer "Enter VR" and fill both eyes' viewports.
const xrStandIn = `
(function() {
  // Each eye 32 mm beside the head, each with a square 90-degree view between 0.1 and 1000 m.
  function translation(x) { return new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1]); }
  const projection = new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.0002, -1, 0, 0, -0.20002, 0]);
  const views = [{eye: "left", projectionMatrix: projection, transform: {matrix: translation(-0.032)}},
                 {eye: "right", projectionMatrix: projection, transform: {matrix: translation(0.032)}}];
  class XRWebGLLayer {
    constructor(session, gl) {
      this.gl = gl;
      this.framebufferWidth = 800; this.framebufferHeight = 400;
      const texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 800, 400);
      this.framebuffer = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, this.framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      window.xrLayer = this;
    }
    getViewport(view) { return {x: view.eye == "left" ? 0 : 400, y: 0, width: 400, height: 400}; }
  }
  window.XRWebGLLayer = XRWebGLLayer;
  // Without a headset the browser's own XR compatibility never settles; the stand-in answers for it.
  WebGL2RenderingContext.prototype.makeXRCompatible = function() { return Promise.resolve(); };
  const session = {
    frames: 0,
    orientation: {x: 0, y: 0, z: 0, w: 1},  // the head's, in the session's space; a test turns it
    updateRenderState: function() { return Promise.resolve(); },
    requestReferenceSpace: function() { return Promise.resolve({}); },
    addEventListener: function() {},
    requestAnimationFrame: function(callback) {
      return requestAnimationFrame(function(time) {
        session.frames++;
        callback(time, {getViewerPose: function() {
          return {transform: {orientation: session.orientation, matrix: translation(0)}, views: views};
        }});
      });
    },
  };
  window.xrSessionStandIn = session;
  Object.defineProperty(navigator, "xr", {value: {
    isSessionSupported: function() { return Promise.resolve(true); },
    requestSession: function() { return Promise.resolve(session); },
  }});
})();`;

async function theXrPathDrawsTwoEyeViewports(browser, origin) {
  const page = await browser.page();
  check(await page.open(origin, {dt: dt, scene: "Menu", seconds: 30, trace: "/trace.jsonl"}, {}, xrStandIn),
        "the page loads");
  check(await page.waitFor("getComputedStyle(document.getElementById('enter-vr')).display != 'none'", 10),
        "the start screen offers Enter VR");
  await page.evaluate("document.getElementById('enter-vr').click()");
  const driven = await page.waitFor("window.xrSessionStandIn.frames > 30", 60);
  check(driven, "the session's frames drive the journey");
  if (!driven) return console.log(page.console.slice(-20).join("\n"));
  // The middle of each eye's viewport in the session's framebuffer holds a drawn frame, not the clear black.
  const lit = await page.evaluate(`(function() {
    const gl = xrLayer.gl, pixel = new Uint8Array(4), lit = [];
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, xrLayer.framebuffer);
    for (const x of [200, 600]) {
      let sum = 0;
      for (let y = 20; y < 400; y += 20) {
        gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        sum += pixel[0] + pixel[1] + pixel[2];
      }
      lit.push(sum);
    }
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
    return lit;
  })()`);
  check(lit[0] > 0 && lit[1] > 0, "both eye viewports are drawn: brightness " + lit);
  const frames = await traceLines(page, "/trace.jsonl");
  check(frames.length > 0 && frames[frames.length - 1].eyes == 2,
        "the frame is drawn for the session's two views");
  // The headset's pose is the head: a quarter turn to the left about the session's up axis.
  await page.evaluate("xrSessionStandIn.orientation = {x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2}");
  const turnedAt = await page.evaluate("xrSessionStandIn.frames");
  await page.waitFor("xrSessionStandIn.frames > " + (turnedAt + 10), 30);
  const turned = await traceLines(page, "/trace.jsonl");
  const heading = turned.length ? turned[turned.length - 1].headHeading : NaN;
  check(Math.abs(heading + 90) < 1, "the headset's pose turns the view: heading " + heading);
}

// What a phone downloads before the start screen: the data file within 20 MB.
function theDataFileFitsAPhonesDownload() {
  const bytes = fs.statSync(path.join(webDir, "tenfold.data")).size;
  const wasm = fs.statSync(path.join(webDir, "tenfold.wasm")).size;
  check(bytes <= 20 * 1048576, "the data file is " + (bytes / 1048576).toFixed(1) + " MB (at most 20)");
  console.log("  the program is " + (wasm / 1048576).toFixed(2) + " MB of WebAssembly");
}

async function main() {
  // The folder that keeps frames and traces for a look is made if it is not there yet.
  if (process.env.TENFOLD_PAGE_KEEP) fs.mkdirSync(process.env.TENFOLD_PAGE_KEEP, {recursive: true});
  theDataFileFitsAPhonesDownload();
  const server = await serve();
  const origin = "http://127.0.0.1:" + server.address().port;
  const browser = new Browser();
  try {
    const only = process.env.TENFOLD_PAGE_TESTS;
    const scenarios = {scale: scaleFrameMatchesTheDesktop, tap: aTapOnTheStartItemStartsTheJourney,
                       orientation: orientationEventsTurnTheView, reload: aChangedSettingSurvivesAReload,
                       xr: theXrPathDrawsTwoEyeViewports, pace: theJourneyRunsAtTheDisplaysPace};
    // TENFOLD_PAGE_TESTS=tap,xr runs only those.
    for (const name in scenarios)
      if (!only || only.split(",").indexOf(name) >= 0) {
        console.log("-- " + name);
        await scenarios[name](browser, origin);
      }
  } finally {
    await browser.close();
    server.close();
    // Chromium may still be writing its profile as it exits: a folder left behind is not a failed check.
    try {
      fs.rmSync(work, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
    } catch (e) {
      console.log("note: could not remove " + work + ": " + e.message);
    }
  }
  if (failures.length) {
    console.log(failures.length + " check(s) failed");
    process.exit(1);
  }
}

main().catch(function(e) { console.error(e); process.exit(1); });
